#pragma once
// Whether a long piece of work should stop, asked now and then from every
// thread that does it: a view of a stop token (std::stop_token, or anything
// whose stop_requested() answers from any thread), which must outlive the
// work. Empty, it never stops. A header of its own so that work that can be
// stopped needs no <stop_token>, which a platform without threads lacks.

#include <concepts>

namespace velmora {

class StopView {
 public:
  StopView() = default;
  template <class Token>
  requires requires(const Token& token) {
    { token.stop_requested() } -> std::convertible_to<bool>;
  }
  StopView(const Token& token)  // implicit: a stop token passes as it is
      : token_(&token),
        ask_([](const void* t) { return static_cast<bool>(static_cast<const Token*>(t)->stop_requested()); }) {}

  bool Requested() const { return ask_ != nullptr && ask_(token_); }

 private:
  const void* token_ = nullptr;
  bool (*ask_)(const void*) = nullptr;
};

}  // namespace velmora
