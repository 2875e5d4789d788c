#include "app/Application.h"

int main(int argc, char** argv) {
    // The command line is taken before Qt sees it: Dorvane has no options, and a path that
    // starts with "-" is still a path.
    return runDorvane(commandLineText(argc, argv), argv[0]);
}
