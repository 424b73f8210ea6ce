#pragma once
#include <cstdint>
#include <cstring>

// FNV-1a 64 over values fed one by one, each as its bytes in the machine's order. Fields go one
// by one, so no padding is ever hashed.
class Fnv {
  public:
    template <typename T> void add(T value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char byte : bytes) {
            hash = (hash ^ byte) * prime;
        }
    }
    uint64_t hash = offset;

  private:
    static constexpr uint64_t offset = 14695981039346656037ull;
    static constexpr uint64_t prime = 1099511628211ull;
};
