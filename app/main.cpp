#include "app.h"

int main(int argc, char** argv) {
    return kalumo::ui::runKalumo(argc, argv);
}
