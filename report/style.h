// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

namespace kalumo::report {

// The report's style sheet. The heat map uses viridis: its colours stay
// apart for the common kinds of colour blindness, and its lightness rises
// steadily from weak to strong, so a black-and-white print keeps the order.
// The tempo map uses cividis, made for colour-blind readers, so that the two
// maps are not mistaken for one another. Nothing is drawn as a gradient or
// an image: a printed class stays a few small vector pages.
inline constexpr char kStyle[] = R"(
* { box-sizing: border-box; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
body { font-family: "Liberation Sans", "DejaVu Sans", Arial, sans-serif; color: #111;
       margin: 0 auto; max-width: 190mm; padding: 8mm 0; font-size: 11pt; }
h1 { font-size: 17pt; margin: 0 0 1mm; } h2 { font-size: 12.5pt; margin: 5mm 0 2mm; }
.meta { color: #444; margin: 0 0 3mm; }
.plain { margin: 0 0 3mm; } .plain p { margin: 0 0 1mm; }
.page { break-after: page; } .page:last-child { break-after: auto; }
.page + .page { border-top: 1px solid #999; padding-top: 6mm; }
table, figure, .totals, .problems, .legend, .block, ol, .charts { break-inside: avoid; }
h1, h2 { break-after: avoid; }
table.class tr { break-inside: avoid; }
.maps { display: flex; gap: 6mm; } .maps .block { flex: 1 1 0; min-width: 0; }
.maps table.heat th { width: 6mm; font-size: 9pt; }
.maps table.heat td { width: 8mm; height: 7mm; font-size: 9pt; }
.pair { display: flex; gap: 8mm; } .pair .half { flex: 1 1 0; min-width: 0; }
.pair ol { margin: 0; padding-left: 6mm; }
.note, .known { margin: 0 0 2mm; }
.problems { border: 2px solid #a00; padding: 1mm 4mm; margin: 3mm 0; }
.problems h2 { color: #a00; margin-top: 1mm; }
.totals { display: flex; flex-wrap: wrap; gap: 2mm 5mm; margin: 2mm 0; padding: 0; }
.totals div { margin: 0; } .totals dt { font-size: 9pt; color: #444; }
.totals dd { margin: 0; font-size: 13pt; font-weight: bold; }
table.heat { border-collapse: collapse; table-layout: fixed; }
table.heat th { width: 9mm; font-weight: bold; text-align: center; font-size: 10pt; }
table.heat td { width: 15mm; height: 8mm; text-align: center; font-weight: bold;
                border: 1px solid #fff; font-size: 10.5pt; }
table.heat caption { caption-side: top; text-align: left; font-size: 9pt; color: #444;
                     padding-bottom: 1mm; }
.s0 { background: #440154; color: #fff; } .s1 { background: #482475; color: #fff; }
.s2 { background: #414487; color: #fff; } .s3 { background: #355f8d; color: #fff; }
.s4 { background: #2a788e; color: #fff; } .s5 { background: #21918c; color: #fff; }
.s6 { background: #22a884; color: #000; } .s7 { background: #44bf70; color: #000; }
.s8 { background: #7ad151; color: #000; } .s9 { background: #bddf26; color: #000; }
.s10 { background: #fde725; color: #000; }
.t0 { background: #00224e; color: #fff; } .t1 { background: #123570; color: #fff; }
.t2 { background: #2c3f6c; color: #fff; } .t3 { background: #474f6b; color: #fff; }
.t4 { background: #5d616e; color: #fff; } .t5 { background: #737373; color: #fff; }
.t6 { background: #8b8779; color: #000; } .t7 { background: #a69d75; color: #000; }
.t8 { background: #c3b46d; color: #000; } .t9 { background: #e2cd5d; color: #000; }
.t10 { background: #fee838; color: #000; }
.unknown, .never { background: #ddd; color: #000; }
.none { background: #f4f4f4; }
.off { background: #fff; color: #555; font-weight: normal; outline: 1px dashed #999;
       outline-offset: -3px; }
.ring { box-shadow: inset 0 0 0 2px #fff, inset 0 0 0 4px #000; }
.legend { display: flex; flex-wrap: wrap; align-items: center; gap: 1mm 4mm; font-size: 9pt;
          margin: 2mm 0; }
.legend .scale span { display: inline-block; width: 6mm; text-align: center; }
.swatch { display: inline-block; width: 8mm; height: 5mm; vertical-align: middle;
          text-align: center; font-size: 8pt; line-height: 5mm; }
.ring.swatch { background-color: #888; }
ol.columns { columns: 2; margin: 0; padding-left: 6mm; }
figure { margin: 0; } figcaption { font-size: 9pt; color: #444; }
svg text { font-family: inherit; font-size: 10px; fill: #111; }
.sr { position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0);
      white-space: nowrap; }
table.class { border-collapse: collapse; width: 100%; font-size: 10pt; }
table.class th, table.class td { border-bottom: 1px solid #bbb; padding: 1mm 2mm;
                                 text-align: left; vertical-align: top; }
table.class td.num { text-align: right; }
table.timings { border-collapse: collapse; font-size: 9pt; }
table.timings th, table.timings td { border-bottom: 1px solid #bbb; padding: 0.5mm 2mm; text-align: left; }
table.class tbody th { width: 27%; overflow-wrap: anywhere; }
@page { size: A4 portrait; margin: 10mm 12mm; }
@media print { body { padding: 0; max-width: none; font-size: 10pt; }
               .page + .page { border-top: none; padding-top: 0; }
               /* One A4 page per child: the maps and lists a little denser. */
               h2 { margin: 3mm 0 1.5mm; }
               .maps table.heat td { height: 4.5mm; } table.heat caption { font-size: 8pt; }
               .legend, figcaption { font-size: 8pt; } .charts h2 { margin-top: 2mm; }
               .pair { font-size: 9pt; } .pair .half:first-child { flex: 3 1 0; }
               .pair .half + .half { flex: 2 1 0; } .legend { margin: 1mm 0; }
               .plain { font-size: 9.5pt; margin: 0 0 1.5mm; }
               .plain p { display: inline; margin: 0; } .plain p + p::before { content: " "; } }
)";

} // namespace kalumo::report
