#pragma once
// What a building asks for its next level: one amount per resource currency, each with
// its configured and its remaining amount. Prices and their currency entries are shared
// objects (std::shared_ptr): a price built over another works on the other's very
// entries, and a building drops its old price inside that price's own OnPayedOut.
// Amounts are unsigned 64-bit and wrap around on overflow.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "game/buildings/currency_type.h"

namespace haulhold {

class Price : public std::enable_shared_from_this<Price> {
 public:
  class Currency : public std::enable_shared_from_this<Currency> {
   public:
    using Type = CurrencyType;

    Currency() = default;
    Currency(Type type, uint64_t price) : currentType_(type), price_(price) {}
    static std::shared_ptr<Currency> Create(Type type, uint64_t price) {
      return std::make_shared<Currency>(type, price);
    }

    Type CurrentType() const { return currentType_; }
    void SetCurrentType(Type type) { currentType_ = type; }
    // The configured amount.
    uint64_t Price() const { return price_; }
    void SetPrice(uint64_t price) { price_ = price; }
    // The amount still to pay.
    uint64_t CurrentPrice() const { return currentPrice_; }
    bool IsInitialized() const { return isInitialized_; }
    bool IsPayedOut() const { return currentPrice_ == 0 && isInitialized_; }

    engine::Event<> OnChanged;   // after the remaining amount changed
    engine::Event<> OnPayedOut;  // when paying (or PayOut) set it to zero

    void Initialize();
    void InitializeFrom(const Currency& currency);
    void CopyFrom(const Currency& currency);
    bool Compare(const Currency& currency) const { return currentType_ == currency.currentType_; }

    void Add(uint64_t amount);
    void Set(uint64_t amount);
    // Pays `amount`: stops at zero; a paid currency absorbs payments without an event.
    void Reduce(uint64_t amount);
    void PayOut();

   private:
    Type currentType_ = Type::Wood;
    uint64_t price_ = 0;
    uint64_t currentPrice_ = 0;
    bool isInitialized_ = false;
  };

  Price() = default;
  explicit Price(std::vector<std::shared_ptr<Currency>> currencies) : currencies_(std::move(currencies)) {}
  // A new price over `otherPrice`'s currency entries, initialized (restoring each
  // remaining amount to its configured one).
  static std::shared_ptr<Price> Create(const Price& otherPrice);
  ~Price();

  const std::vector<std::shared_ptr<Currency>>& Currencies() const { return currencies_; }

  engine::Event<> OnChanged;   // whenever one of its currencies changed
  engine::Event<> OnPayedOut;  // when a currency was paid and now every one is

  // Takes the other price's entries (shared, not copied), then Initialize().
  void InitializeFrom(const Price& price);
  // Each currency in order: initialized to its configured amount, this price listening to it.
  void Initialize();
  // Every currency paid (true for none).
  bool IsPayedOut() const;
  void PayOut();

  // Adds to, or multiplies, the remaining amount of every currency; the same price.
  friend Price& operator+(Price& price, uint64_t value);
  friend Price& operator*(Price& price, uint64_t value);

 private:
  void OnChangedCheck();
  void PayedOutCheck();

  std::vector<std::shared_ptr<Currency>> currencies_;
};

}  // namespace haulhold
