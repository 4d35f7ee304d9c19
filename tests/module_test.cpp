// module_test.cpp: the optional modules loaded with their entry points, all or none.
#include <gtest/gtest.h>

#include <string>

#include "outputs/module.h"

TEST(Module, LoadsEveryEntryPointOrNone) {
    bool (*is_open)() = nullptr;
    void (*reset)() = nullptr;
    std::string error;
    EXPECT_EQ(module_load_symbols("zyp_audio",
                                  {{"zyp_module_sound_file_is_open", &is_open}, {"zyp_no_such_entry", &reset}}, &error),
              nullptr);
    EXPECT_EQ(error, "libzyp_audio.so lacks zyp_no_such_entry");
    EXPECT_EQ(is_open, nullptr);
    EXPECT_EQ(reset, nullptr);

    error.clear();
    EXPECT_EQ(module_load_symbols("zyp_no_such_module", {{"zyp_module_sound_file_is_open", &is_open}}, &error), nullptr);
    EXPECT_NE(error.find("libzyp_no_such_module.so"), std::string::npos) << error;
    EXPECT_EQ(is_open, nullptr);

    ASSERT_NE(module_load_symbols("zyp_audio",
                                  {{"zyp_module_sound_file_is_open", &is_open}, {"zyp_module_sound_file_reset", &reset}},
                                  &error),
              nullptr)
        << error;
    ASSERT_NE(is_open, nullptr);
    ASSERT_NE(reset, nullptr);
    reset();
    EXPECT_FALSE(is_open());
}
