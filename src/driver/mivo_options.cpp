#include "driver/mivo_options.h"

namespace mivo {
namespace {

constexpr mivo_option options[] = {
    {"-d", nullptr, nullptr},
    {"-gb", &gb2312_mode, "* GB2312 mode"},
    {"-ksc", &ksc5601_mode, "* KSC5601 mode"},
};

}  // namespace

std::span<const mivo_option> mivo_options() { return options; }

const mivo_option* find_mivo_option(std::string_view text) {
    for (const mivo_option& option : options) {
        if (option.name == text) return &option;
    }
    return nullptr;
}

}  // namespace mivo
