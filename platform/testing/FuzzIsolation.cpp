// Linked into every fuzz target (libFuzzer and replay alike): before main, HOME and the XDG
// folders move to a fresh temporary folder, so that nothing a target runs reads or writes the
// user's own settings, keys or documents. The folder goes when the program ends normally.
// Without TZ, the C library looks at /etc/localtime again on every local-time conversion; the
// same zone named in TZ is read once.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <sys/stat.h>

namespace {

class FuzzIsolation final
{
public:
    FuzzIsolation()
    {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        std::string pattern = (error ? std::filesystem::path("/tmp") : base) / "zemfuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            // Better no run at all than one on the real folders.
            std::_Exit(2);
        }
        m_home = pattern;
        const std::string home = m_home.string();
        setenv("HOME", home.c_str(), 1);
        Make("XDG_CONFIG_HOME", home + "/.config");
        Make("XDG_DATA_HOME", home + "/.local/share");
        Make("XDG_CACHE_HOME", home + "/.cache");
        Make("XDG_DOCUMENTS_DIR", home + "/Documents");
        Make("XDG_RUNTIME_DIR", home + "/runtime");
        chmod((home + "/runtime").c_str(), 0700);
        // Would name a key folder outside the temporary one.
        unsetenv("ZEM_CODEC_KEY_DIR");
        setenv("TZ", ":/etc/localtime", 0);
    }
    ~FuzzIsolation()
    {
        std::error_code error;
        std::filesystem::remove_all(m_home, error);
    }

private:
    static void Make(const char *variable, const std::string &path)
    {
        std::error_code error;
        std::filesystem::create_directories(path, error);
        setenv(variable, path.c_str(), 1);
    }

    std::filesystem::path m_home;
};

const FuzzIsolation isolation;

} // namespace
