#include "cli/CommandLineProgram.h"

int main(int argc, char** argv) {
    return runDorvaneCli(argc, argv);
}
