// Gives every test process a home of its own before main runs: HOME, the XDG
// configuration, data and cache folders (where QSettings and QStandardPaths
// look) and TMPDIR all point into a fresh folder, which is removed again at
// exit. Tests thus never touch the user's files, also when run by hand, and
// two runs of one build folder at the same time share nothing.
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    std::remove(path);
    return 0; // on with the rest
}

class TestHome {
public:
    TestHome()
    {
        const char *temporary = std::getenv("TMPDIR");
        std::string folder =
            std::string(temporary && *temporary ? temporary : "/tmp") + "/lmx-test-XXXXXX";
        if (!::mkdtemp(&folder[0])) {
            std::perror("test home: mkdtemp");
            std::abort(); // never fall back to the user's own home
        }
        mPath = folder;
        mOwner = ::getpid();
        set("HOME", mPath);
        set("XDG_CONFIG_HOME", mPath + "/.config");
        set("XDG_DATA_HOME", mPath + "/.local/share");
        set("XDG_CACHE_HOME", mPath + "/.cache");
        set("TMPDIR", mPath + "/tmp");
        ::mkdir((mPath + "/tmp").c_str(), 0700);
    }

    ~TestHome()
    {
        // A forked child that exits normally must not take the folder away.
        if (::getpid() == mOwner) ::nftw(mPath.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }

private:
    static void set(const char *name, const std::string &value)
    {
        ::setenv(name, value.c_str(), 1);
    }

    std::string mPath;
    pid_t mOwner = 0;
};

const TestHome testHome;

} // namespace
