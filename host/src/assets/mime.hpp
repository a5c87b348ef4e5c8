#pragma once

#include <string>
#include <string_view>

namespace app::assets {

// Content-Type for a file name, by extension; "application/octet-stream" when unknown.
std::string content_type_for(std::string_view path);

}  // namespace app::assets
