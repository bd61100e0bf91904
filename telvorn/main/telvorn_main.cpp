// Process entry of telvorn.
#include "program/telvorn_program.h"

int main(int argc, char** argv)
{
    return telvorn::RunTelvorn(argc, argv);
}
