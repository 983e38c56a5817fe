// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kalumo developers

#pragma once

namespace kalumo::report {

// The report's style sheet. The heat map uses viridis: its colours stay
// apart for the common kinds of colour blindness, and its lightness rises
// steadily from weak to strong, so a black-and-white print keeps the order.
inline constexpr char kStyle[] = R"(
* { box-sizing: border-box; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
body { font-family: "Liberation Sans", "DejaVu Sans", Arial, sans-serif; color: #111;
       margin: 0 auto; max-width: 190mm; padding: 8mm 0; font-size: 11pt; }
h1 { font-size: 17pt; margin: 0 0 1mm; } h2 { font-size: 12.5pt; margin: 5mm 0 2mm; }
.meta { color: #444; margin: 0 0 3mm; }
.page { break-after: page; } .page:last-child { break-after: auto; }
.page + .page { border-top: 1px solid #999; padding-top: 6mm; }
table, figure, .totals, .weakest, .problems, .legend { break-inside: avoid; }
.problems { border: 2px solid #a00; padding: 1mm 4mm; margin: 3mm 0; }
.problems h2 { color: #a00; margin-top: 1mm; }
.totals { display: flex; flex-wrap: wrap; gap: 2mm 7mm; margin: 2mm 0; padding: 0; }
.totals div { margin: 0; } .totals dt { font-size: 9pt; color: #444; }
.totals dd { margin: 0; font-size: 14pt; font-weight: bold; }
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
td.unknown { background: #ddd; color: #000; }
td.off { background: repeating-linear-gradient(45deg, #fff 0 3px, #ccc 3px 5px); color: #555;
         font-weight: normal; }
td.next { box-shadow: inset 0 0 0 2px #fff, inset 0 0 0 4px #000; }
.legend { display: flex; flex-wrap: wrap; align-items: center; gap: 1mm 4mm; font-size: 9pt;
          margin: 2mm 0; }
.legend .scale span { display: inline-block; width: 6mm; text-align: center; }
.swatch { display: inline-block; width: 8mm; height: 5mm; vertical-align: middle; }
.weakest { columns: 2; margin: 0; padding-left: 6mm; }
figure { margin: 0; } figcaption { font-size: 9pt; color: #444; }
svg text { font-family: inherit; font-size: 10px; fill: #111; }
.sr { position: absolute; width: 1px; height: 1px; overflow: hidden; clip: rect(0 0 0 0);
      white-space: nowrap; }
table.class { border-collapse: collapse; width: 100%; font-size: 10pt; }
table.class th, table.class td { border-bottom: 1px solid #bbb; padding: 1mm 2mm;
                                 text-align: left; vertical-align: top; }
table.class td.num { text-align: right; }
@page { size: A4 portrait; margin: 12mm; }
@media print { body { padding: 0; max-width: none; font-size: 10pt; }
               .page + .page { border-top: none; padding-top: 0; } }
)";

} // namespace kalumo::report
