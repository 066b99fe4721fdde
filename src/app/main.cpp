#include "app/cli.h"

int main(int argc, char** argv) { return ritmo::run_cli(argc, argv); }
