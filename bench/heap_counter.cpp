/*
 * Replaces the global operator new and delete with versions that count each request and then take
 * the memory from the C heap. The throwing and nothrow forms share two allocating helpers, one for
 * plain and one for over-aligned requests, and differ only in whether a null result passes through
 * or_throw. The totals never go down on a free, so the cost of a stretch of code is the difference
 * between two readings.
 */
#include "heap_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace ritmo::bench {
namespace {

// Constant-initialised, so allocations made by other static constructors are counted too.
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> bytes{0};

void* allocate(std::size_t size) {
  // Relaxed order is enough for independent totals; no other data is published through them.
  allocations.fetch_add(1, std::memory_order_relaxed);
  bytes.fetch_add(size, std::memory_order_relaxed);
  // malloc(0) may return null, which or_throw would take for a failure, so an empty request gets
  // one byte while adding 0 to the byte count.
  return std::malloc(size == 0 ? 1 : size);
}

void* allocate_aligned(std::size_t size, std::align_val_t align) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  bytes.fetch_add(size, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a whole number of alignments.
  const std::size_t rounded = (size + a - 1) / a * a;
  // A size of 40 aligned to 32 becomes 64, and a size of 0 becomes 32; the byte count keeps the
  // size asked for.
  return std::aligned_alloc(a, rounded == 0 ? a : rounded);
}

void* or_throw(void* p) {
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

std::uint64_t heap_allocations() {
  return allocations.load(std::memory_order_relaxed);
}

std::uint64_t heap_bytes() {
  return bytes.load(std::memory_order_relaxed);
}

}  // namespace ritmo::bench

using ritmo::bench::allocate;
using ritmo::bench::allocate_aligned;
using ritmo::bench::or_throw;

void* operator new(std::size_t size) {
  return or_throw(allocate(size));
}
void* operator new[](std::size_t size) {
  return or_throw(allocate(size));
}
// The nothrow forms hand a null straight back to the caller.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
  return or_throw(allocate_aligned(size, align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return or_throw(allocate_aligned(size, align));
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return allocate_aligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return allocate_aligned(size, align);
}

// Memory from malloc and from aligned_alloc is released by the same free, so no form of delete
// needs the size or alignment.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
