// A program on the top layer, built alone: it is built after the check of every layer it links.
#include "high.h"

int main()
{
    return 0;
}
