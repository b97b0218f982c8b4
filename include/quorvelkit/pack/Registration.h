// RegisterPackClasses: the one entry that registers every class of the
// pack (and the standard controls its forms use) with the class registry,
// so that form files can name them.
//
// A registration run from a static initialiser inside the pack's static
// library is lost whenever the linker drops that object file, which it does
// when nothing else in the program refers to it. So registration is an
// ordinary function, and it is reached three ways that the linker cannot
// drop: programs call it (the viewer, the gallery, the fuzzers, the tests);
// every translation unit that includes a pack header runs it from an
// initialiser of its own (below), which is part of the includer's object
// file and refers to the function; and linking the pack library forces its
// registration object into the program (see src/pack/CMakeLists.txt), so a
// program that includes no pack header still has every class before main.
#pragma once

namespace qk {

// Registers every pack class and the standard controls. Idempotent and
// thread-safe: the first call does the work, later and concurrent calls
// return once it is done. Every new component class is added here.
void RegisterPackClasses();

namespace detail {
inline const bool g_packClassesRegistered = (RegisterPackClasses(), true);
}  // namespace detail

}  // namespace qk
