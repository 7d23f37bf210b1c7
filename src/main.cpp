// Process entry: parse the command line and hand over to the host.
#include <cstdio>

int main(int argc, char** argv)
{
    std::puts("Plandrel 3D");
    return 0;
}
