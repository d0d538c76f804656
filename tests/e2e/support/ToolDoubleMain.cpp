// A stand-in for a desktop's program, run under the name of a link to it
// (pcmanfm, xfdesktop, xfconf-query): it appends "<pid> <arguments>" to the
// file named by MURVO_DOUBLE_LOG and then hangs until it is stopped, as
// pcmanfm --set-wallpaper does without a desktop and as a desktop program
// runs for the whole session. Its command line is what /proc shows of it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

int main(int argc, char** argv) {
    if (const char* log = std::getenv("MURVO_DOUBLE_LOG")) {
        std::string line = std::to_string(::getpid());
        for (int i = 0; i < argc; ++i) line += std::string(" ") + argv[i];
        line += "\n";
        if (FILE* file = std::fopen(log, "a")) {
            std::fputs(line.c_str(), file);
            std::fclose(file);
        }
    }
    for (;;) ::pause();
}
