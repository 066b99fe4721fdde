// The command line: `ritmo [play]`, `ritmo sim`, `ritmo check`.
#pragma once

namespace ritmo {

int run_cli(int argc, char** argv);

}  // namespace ritmo
