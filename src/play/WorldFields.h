#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

// Walks a part of the world (play/WorldState.h) down to its numbers and flags, through each
// part's own list of fields (its static eachField). `leaf(value)` sees every number, flag and
// enumeration in order; `shape(count, isList)` comes before what a list or an optional part
// holds: a list's length (isList), or 1 or 0 for a part that may be absent. The state hash,
// the benchmark's snapshot and the tests that change each field in turn all walk the world
// this way, so none lists a field of its own.
template <typename Leaf, typename Shape> class FieldWalk {
  public:
    FieldWalk(Leaf& leaf, Shape& shape) : leaf(leaf), shape(shape) {}

    template <typename T> void operator()(T& value) {
        using Plain = std::remove_const_t<T>;
        if constexpr (std::is_arithmetic_v<Plain> || std::is_enum_v<Plain>) {
            leaf(value);
        } else {
            Plain::eachField(value, *this);
        }
    }
    template <typename T> void operator()(std::vector<std::unique_ptr<T>>& list) { walkList(list); }
    template <typename T> void operator()(const std::vector<std::unique_ptr<T>>& list) {
        walkList(list);
    }
    template <typename T> void operator()(std::unique_ptr<T>& part) { walkOptional(part); }
    template <typename T> void operator()(const std::unique_ptr<T>& part) { walkOptional(part); }

  private:
    template <typename List> void walkList(List& list) {
        shape(list.size(), true);
        for (auto& entry : list) {
            (*this)(*entry);
        }
    }
    template <typename Pointer> void walkOptional(Pointer& part) {
        shape(part ? 1 : 0, false);
        if (part) {
            (*this)(*part);
        }
    }

    Leaf& leaf;
    Shape& shape;
};

template <typename T, typename Leaf, typename Shape>
void walkFields(T& part, Leaf&& leaf, Shape&& shape) {
    FieldWalk<std::remove_reference_t<Leaf>, std::remove_reference_t<Shape>> walk(leaf, shape);
    walk(part);
}
