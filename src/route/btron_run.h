// One run of mivo-btron: the command line, the faces (in parallel) and
// every line printed. Returns the exit status: 0 when every face gave
// its files, 1 when any failed, 2 for a wrong command line.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "route/face_route.h"

namespace mivo {

int btron_main(int argc, const char* const* argv);

// The same, taking the faces one after another: for a host without
// threads (the browser module).
int btron_main_in_one_thread(int argc, const char* const* argv);

// Routes every job, `workers` at a time, and hands each result to
// `report` in the jobs' order as soon as it and those before it are done.
void route_faces(const std::vector<face_job>& jobs, const route_options& options, unsigned workers,
                 const std::function<void(const face_result&)>& report);

// The line for a face, without '\n'.
std::string face_line(const face_result& result);

}  // namespace mivo
