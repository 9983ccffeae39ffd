#include "updater/src/UpdaterMain.h"

int main(int argc, char* argv[])
{
    return Brevoni::Updater::UpdaterMain(argc, argv);
}
