// The faces a command line names, each with the folder it gets. Two
// faces never share a folder: the second gets "NAME (2)", and so on, as
// does a name already taken by something that is not a folder of ours.
#pragma once

#include <string>
#include <vector>

#include "route/face_route.h"

namespace mivo {

std::vector<face_job> plan_faces(const std::vector<std::string>& fonts, const route_options& options);

// True when the folder `path` holds nothing but the files that the route
// writes for `name`, so that replacing it loses nothing of the user's.
bool is_route_folder(const std::string& path, const std::string& name);

}  // namespace mivo
