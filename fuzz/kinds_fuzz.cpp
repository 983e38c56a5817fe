// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

// Properties of the aufgaben.txt reader, whatever a pupil plants: a choice
// or a reason, never both, never neither; a reason is short UTF-8 without
// controls; a choice read is written and read back as the same choice.
#include "encoding.h"
#include "kindsfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool same(const kalumo::KindsChosen& x, const kalumo::KindsChosen& y) {
    if (x.times != y.times || x.division != y.division || x.zero != y.zero) return false;
    if (x.divisionRows.has_value() != y.divisionRows.has_value()) return false;
    for (int row = 1; row <= 10 && x.divisionRows; ++row)
        if ((*x.divisionRows)[row] != (*y.divisionRows)[row]) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const kalumo::KindsRead read = kalumo::parseKinds(bytes);
    if (read.kinds.has_value() == !read.damage.empty()) std::abort();
    if (!read.kinds) {
        if (read.damage.size() > 200 || !kalumo::isValidUtf8(read.damage)) std::abort();
        for (char c : read.damage)
            if (static_cast<unsigned char>(c) < 0x20) std::abort();
        return 0;
    }
    if (!read.kinds->any() || size > kalumo::kKindsFileLimit) std::abort();
    const kalumo::KindsRead again = kalumo::parseKinds(kalumo::kindsBytes(*read.kinds));
    if (!again.kinds || !same(*again.kinds, *read.kinds)) std::abort();
    return 0;
}
