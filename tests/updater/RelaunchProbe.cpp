// Writes its process id and then every argument it was given, each ended by a NUL
// byte, to the file named by UPDATER_PROBE_OUTPUT.
#include <cstdlib>
#include <fstream>
#include <unistd.h>

int main(int argc, char* argv[])
{
    const char* output = std::getenv("UPDATER_PROBE_OUTPUT");
    if (output == nullptr)
        return 2;
    std::ofstream file(output, std::ios::binary | std::ios::trunc);
    file << getpid() << '\0';
    for (int index = 0; index < argc; ++index)
        file << argv[index] << '\0';
    return file.good() ? 0 : 3;
}
