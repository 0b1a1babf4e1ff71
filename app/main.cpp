/*
 * Hands the command line to furrow::RunApp and exits with its result.
 */
#include "app/App.h"

int main(int argc, char **argv) {
    return furrow::RunApp(argc, argv);
}
