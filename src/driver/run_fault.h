// Why a run of mivo failed, as data: the driver prints mivo's own line
// for it on standard output and, from the same record, a line of advice
// on standard error.
#pragma once

#include <string>
#include <utility>

namespace mivo {

enum class run_fault_kind {
    cannot_open,       // "# file open error(read)"
    no_header,         // "# cannot read TrueType header"
    no_name,           // "# cannot read name table"
    no_cmap,           // "# cannot read cmap table"
    bad_cmap,          // "# bad cmap table"
    subtable_refused,  // "# cannot convert this TTF file (...)"
    not_converted,     // "# failed to convert cmap table"
    not_created,       // "# \"%s\": file open error(write)"
    not_written,       // "# \"%s\": file write error"
    would_replace,     // "# \"%s\": output would replace the font being read"
};

struct run_fault {
    run_fault_kind kind = run_fault_kind::cannot_open;
    int error = 0;         // the system's reason (io/system_error.h), 0 if untold
    std::string file;      // the output file of a write fault
    unsigned platform = 0;  // the refused subtable's record
    unsigned encoding = 0;
};

// A fault of the font itself, the ones mivo-prep may mend (unless it is
// a read that failed, with the system's reason).
inline bool is_font_fault(run_fault_kind kind) {
    return kind == run_fault_kind::no_header || kind == run_fault_kind::no_name || kind == run_fault_kind::no_cmap ||
           kind == run_fault_kind::bad_cmap || kind == run_fault_kind::subtable_refused;
}

inline run_fault fault_of(run_fault_kind kind, int error = 0, std::string file = {}) {
    run_fault fault;
    fault.kind = kind;
    fault.error = error;
    fault.file = std::move(file);
    return fault;
}

}  // namespace mivo
