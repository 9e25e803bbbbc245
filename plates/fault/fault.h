// The one shape of a failure in vernier-plates: a Fault says where it is
// (the option, the file and line, or the output), what is wrong in the
// words the command prints, and whether the user is pointed to --help.
// Every reader, check and writer returns a Result: its value, or the
// faults that stopped it, the first of which is the one a command prints.
// This is the layer's only concept, kept below every other so that the
// lengths, the input, the renderers, the reader and the command all say
// a failure the same way, as leveldb's Status does.
#ifndef PLATES_FAULT_FAULT_H_
#define PLATES_FAULT_FAULT_H_

#include <cassert>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace plates::fault {

// What the user is pointed to beside the message.
enum class Hint { NONE, HELP };

struct Fault {
  // Where the fault is: an option ("--depth"), a file and its line
  // ("t.txt:12"), an output's name; "" where the message says it all.
  std::string field;
  // The words, without the field.
  std::string message;
  Hint hint = Hint::NONE;
};

// "FIELD: MESSAGE", or the message alone without a field.
std::string describe(const Fault& fault);

// A value of T, or the faults that stopped it (one at least).
template <typename T>
class [[nodiscard]] Result {
 public:
  // A value, a fault or faults become a result where one is returned.
  // NOLINTBEGIN(google-explicit-constructor)
  Result(T value) : state_(std::move(value)) {}
  Result(Fault fault) : state_(std::vector<Fault>{std::move(fault)}) {}
  Result(std::vector<Fault> faults) : state_(std::move(faults)) {
    assert(!std::get<std::vector<Fault>>(state_).empty());
  }
  // NOLINTEND(google-explicit-constructor)

  [[nodiscard]] bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  [[nodiscard]] const T& value() const& { return std::get<0>(state_); }
  [[nodiscard]] T& value() & { return std::get<0>(state_); }
  [[nodiscard]] T&& value() && { return std::get<0>(std::move(state_)); }
  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }

  // The first fault: the one a command prints.
  [[nodiscard]] const Fault& fault() const { return faults().front(); }
  [[nodiscard]] const std::vector<Fault>& faults() const { return std::get<1>(state_); }

 private:
  std::variant<T, std::vector<Fault>> state_;
};

// Done, or the faults that stopped it.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  // NOLINTBEGIN(google-explicit-constructor)
  Result(Fault fault) : faults_{std::move(fault)} {}
  Result(std::vector<Fault> faults) : faults_(std::move(faults)) {}
  // NOLINTEND(google-explicit-constructor)

  [[nodiscard]] bool ok() const { return faults_.empty(); }
  explicit operator bool() const { return ok(); }
  [[nodiscard]] const Fault& fault() const { return faults_.front(); }
  [[nodiscard]] const std::vector<Fault>& faults() const { return faults_; }

 private:
  std::vector<Fault> faults_;
};

using Status = Result<void>;

}  // namespace plates::fault

#endif  // PLATES_FAULT_FAULT_H_
