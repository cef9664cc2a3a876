/*
 * Makes the Windows separators and drive prefix the default path rules.
 */
#include "io/path_name.h"

namespace mivo {

const path_style native_path_style = path_style::windows;

}  // namespace mivo
