// Named locales for the tests, made when missing: a comma-decimal locale such as de_DE.UTF-8 is
// seldom installed on a build machine, so it is compiled with localedef (Debian's "locales"
// package has the sources) into the test program's build directory, and LOCPATH points there.
// No root is needed.
#pragma once

#include <locale.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace test_locales {

inline bool usable(const std::string& name) {
  locale_t probe = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(0));
  if (probe) freelocale(probe);
  return probe != static_cast<locale_t>(0);
}

// The folder the tests compile their locales into.
inline std::filesystem::path folder() { return std::filesystem::path(THREEBOARDS_TEST_DATA_DIR) / "locales"; }

struct Outcome {
  bool ready = false;
  bool skip = false;  // no localedef on this machine: the cases are skipped, saying so
  std::string why;    // when not ready
};

// Makes `name` ("de_DE.UTF-8": language_TERRITORY.CHARMAP) usable by setlocale and newlocale in
// this process. Not ready and not skipped is a failure: localedef is there but could not make it.
inline Outcome provide(const std::string& name) {
  const std::filesystem::path dir = folder();
  // LOCPATH is read at every setlocale and newlocale; with it set only its folders are searched
  // (C, POSIX and C.UTF-8 are built into the C library). The C library remembers a locale it
  // failed to find in a folder, so the folder is only searched once the locale is there.
  const char* path = std::getenv("LOCPATH");
  if (!path || dir != path) {
    if (usable(name)) return {true, false, ""};
    setenv("LOCPATH", dir.c_str(), 1);
  }
  std::error_code ignored;
  if (std::filesystem::exists(dir / name / "LC_NUMERIC", ignored)) {
    return usable(name) ? Outcome{true, false, ""}
                        : Outcome{false, false, "cannot load " + (dir / name).string()};
  }
  if (std::system("command -v localedef > /dev/null 2>&1") != 0) {
    return {false, true,
            "no localedef on this machine (Debian's libc-bin): the " + name + " cases are skipped"};
  }
  const std::size_t dot = name.find('.');
  const std::string input = name.substr(0, dot);
  const std::string charmap = dot == std::string::npos ? "UTF-8" : name.substr(dot + 1);
  std::filesystem::create_directories(dir, ignored);
  // Made beside and renamed into place, so test programs running side by side never see half a locale.
  const std::filesystem::path partial = dir / (name + ".part" + std::to_string(getpid()));
  std::filesystem::remove_all(partial, ignored);
  const std::string command =
      "localedef -c -i '" + input + "' -f '" + charmap + "' '" + partial.string() + "' > /dev/null 2>&1";
  const int made = std::system(command.c_str());  // judged by whether the locale then loads
  (void)made;
  std::filesystem::rename(partial, dir / name, ignored);
  std::filesystem::remove_all(partial, ignored);
  if (usable(name)) return {true, false, ""};
  return {false, false,
          "localedef could not make " + name + " in " + dir.string() +
              " (are the locale sources of Debian's locales package, scripts/setup.sh, installed?)"};
}

}  // namespace test_locales

// In a test: makes `name` usable, or skips the test (no localedef) or fails it (localedef failed).
#define PROVIDE_LOCALE_OR_SKIP(name)                                        \
  do {                                                                      \
    const ::test_locales::Outcome provided = ::test_locales::provide(name); \
    if (provided.skip) GTEST_SKIP() << provided.why;                        \
    ASSERT_TRUE(provided.ready) << provided.why;                            \
  } while (false)
