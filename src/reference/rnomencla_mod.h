// Prints the operations nomenclator in concept order, one framed block per operation with its
// code, concept, rates, minimums and fixed amounts of every period, norms, description and
// calculation text, to the preview, the printer or a PDF file the user picks.
#pragma once

namespace RNOMENCLA_MOD {

// Asks for the destination and prints; a cancelled question prints nothing.
void Execute();

// Report units of the layout: the page budget of a page PY units high, and the band heights.
int pageBudget(int pageHeight);
inline constexpr int HeaderHeight = 61;
inline constexpr int HeadingsHeight = 98;
inline constexpr int OperationHeight = 157;

} // namespace RNOMENCLA_MOD
