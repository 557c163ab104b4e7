// A small add-on for the image and resource tests. Its entry points share
// the suffix "TestSuffix", as the add-ons of the application may.

#include <cstdint>
#include <cstring>

extern "C" {

int32_t InstantiateTestSuffix(int32_t value)
{
    return value * 2;
}

int32_t InfoTestSuffix = 42;

const char* NameTestSuffix = "test add-on";

// Uses a function of the C library, which the add-on imports but does not
// export.
int32_t MeasureTestSuffix(const char* text)
{
    return static_cast<int32_t>(strlen(text));
}

__attribute__((visibility("hidden"))) int32_t HiddenTestSuffix()
{
    return 7;
}

int32_t CallHiddenTestSuffix()
{
    return HiddenTestSuffix();
}

} // extern "C"

namespace tovo_test {

// A C++ name, found only by its mangled form.
int32_t Twice(int32_t value)
{
    return value * 2;
}

} // namespace tovo_test
