#include <cstdio>

int main() {
    std::printf("ambertide host\n");
    return 0;
}
