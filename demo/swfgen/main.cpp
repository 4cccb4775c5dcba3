// vesk-swfgen <file>: writes the demo platform's Flash game to file. The build runs it; its
// output is not committed.
#include "demogame.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: vesk-swfgen <output.swf>\n";
        return 2;
    }
    const swfgen::Bytes file = swfgen::EncodeMovie(swfgen::DemoGame());
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    out.close();
    if (!out) {
        std::cerr << "cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
