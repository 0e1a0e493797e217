// The integer conversion against an independent reading of the same syntax: the same value for
// every accepted text, the conversion error with its message for every other one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/timing/integer_text.h"
#include "fuzz_check.h"
#include "reference_integer.h"

using namespace core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = referenceInteger(text);
    try {
        const std::int32_t value = parseInteger(text);
        FUZZ_CHECK(expected.has_value());
        FUZZ_CHECK(value == *expected);
    } catch (const ConversionError& error) {
        FUZZ_CHECK(!expected.has_value());
        FUZZ_CHECK(sameMessage(error, text));
    }
    return 0;
}
