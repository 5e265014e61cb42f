// The scratch folders must never share a name, and must leave nothing behind
// even where a test took permissions away.

#include "tests/support/dateien.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using tests::support::Arbeitsordner;
using tests::support::LiesBytes;
using tests::support::SchreibeBytes;

TEST(Arbeitsordner, EigenerNameMitProzessnummer) {
  fs::path a_pfad;
  {
    const Arbeitsordner a("dateien_test/a b");
    const Arbeitsordner b("dateien_test/a b");
    a_pfad = a.pfad();
    EXPECT_NE(a.pfad(), b.pfad());
    for (const Arbeitsordner* o : {&a, &b}) {
      const std::string name = o->pfad().filename().string();
      EXPECT_TRUE(fs::is_directory(o->pfad()));
      EXPECT_TRUE(fs::is_empty(o->pfad()));
      EXPECT_EQ(name.rfind("dateien_test_a_b_" + std::to_string(::getpid()) + "_", 0), 0u) << name;
      // Without a trailing separator, which Windows puts there.
      EXPECT_EQ(o->pfad().parent_path(), (fs::temp_directory_path() / "").parent_path());
    }
    EXPECT_EQ(a / "x.txt", (a.pfad() / "x.txt").string());
  }
  EXPECT_FALSE(fs::exists(a_pfad));
}

TEST(Arbeitsordner, RaeumtAuchGeschuetzteTeileAuf) {
  const Arbeitsordner aussen("dateien_test_aussen");
  ASSERT_TRUE(SchreibeBytes(aussen.pfad() / "bleibt", "c"));
  fs::path pfad;
  {
    const Arbeitsordner o("dateien_test");
    pfad = o.pfad();
    fs::create_directories(o.pfad() / "nurlesen" / "tief");
    ASSERT_TRUE(SchreibeBytes(o.pfad() / "nurlesen" / "tief" / "a", "a"));
    fs::create_directory(o.pfad() / "gesperrt");
    ASSERT_TRUE(SchreibeBytes(o.pfad() / "gesperrt" / "b", "b"));
    fs::permissions(o.pfad() / "nurlesen" / "tief", fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(o.pfad() / "nurlesen", fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(o.pfad() / "gesperrt", fs::perms::none);
#ifdef _WIN32
    // Windows keeps a read-only file from being removed.
    fs::permissions(o.pfad() / "gesperrt" / "b", fs::perms::owner_read);
#else
    fs::create_directory_symlink(aussen.pfad(), o.pfad() / "verweis");
#endif
  }
  EXPECT_FALSE(fs::exists(pfad));
  EXPECT_EQ(LiesBytes(aussen.pfad() / "bleibt"), "c");  // a link is removed, never followed
}

TEST(Bytes, HinUndZurueck) {
  const Arbeitsordner o("dateien_test");
  const std::string alle = [] {
    std::string s;
    for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
    return s + "\r\n\r";
  }();
  ASSERT_TRUE(SchreibeBytes(o.pfad() / "alle", alle));
  EXPECT_EQ(LiesBytes(o.pfad() / "alle"), alle);
  ASSERT_TRUE(SchreibeBytes(o.pfad() / "alle", "kurz"));  // truncated, not overwritten in place
  EXPECT_EQ(LiesBytes(o.pfad() / "alle"), "kurz");
  EXPECT_EQ(LiesBytes(o.pfad() / "fehlt"), "");
  EXPECT_FALSE(SchreibeBytes(o.pfad() / "fehlt" / "x", "x"));
}
