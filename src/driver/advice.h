// mivo's advice: one line on standard error, beginning "mivo: ", beside
// its own lines on standard output, which stay as they are. It says what
// to do next: which copy mivo-prep writes, why a file could not be read
// or written, what an unknown option did.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/run_fault.h"
#include "prep/copy_outlook.h"

namespace mivo {

// What the advice on a fault may draw on, besides the fault.
struct advice_context {
    std::string font_path;
    std::string option;                   // the option given, empty for none
    const copy_outlook* outlook = nullptr;  // what mivo-prep makes of the font, when asked
};

// The advice on `fault`, without "mivo: "; empty when there is none.
std::string fault_advice(const run_fault& fault, const advice_context& context);

// The advice on an option that is none of mivo's. An "option" that is a
// font file ("mivo a.ttf b.ttf") is told so, with mivo-btron, which takes
// several fonts, in place of the options.
std::string unknown_option_advice(std::string_view option, std::string_view font_path = {});

// When mivo's output files for `font_path` are not those named after
// the font's own name (`own_names`), as "x.d/font" gives "x.zen": the
// advice that names both.
std::string output_names_advice(const std::string& font_path, const std::vector<std::string>& outputs,
                                const std::vector<std::string>& own_names);

// A name as printed elsewhere, except that control characters (a
// newline above all) become escapes such as \n and \x1b, so that the
// advice stays on one line.
std::string one_line(std::string_view text);

// Prints "mivo: " and the advice on standard error, after what standard
// output holds so far, so that a terminal shows them in order.
void print_advice(const std::string& advice);

}  // namespace mivo
