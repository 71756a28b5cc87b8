/*
 * Tracks what is left to pay per currency and turns entry events into events of the whole price. A
 * price subscribes to its entries in Initialize; a payment changes an entry, whose event reaches
 * the price's checks and then its own listeners. Those listeners may release the price or its
 * entries, so methods that raise first lock a reference to themselves, which only works for
 * objects owned by a shared_ptr.
 */
#include "game/buildings/price.h"

namespace haulhold {

// ---------------------------------------------------------------- Price::Currency

void Price::Currency::Initialize() {
  // Until this is set, a remaining amount of zero does not count as paid.
  isInitialized_ = true;
  currentPrice_ = price_;
}

void Price::Currency::InitializeFrom(const Currency& currency) {
  isInitialized_ = true;
  price_ = currency.price_;
  currentPrice_ = currency.price_;
}

// Unlike InitializeFrom, keeps payment progress: from an entry priced 10 with 4 left, this takes 4
// where InitializeFrom takes 10. Neither raises an event.
void Price::Currency::CopyFrom(const Currency& currency) {
  isInitialized_ = true;
  price_ = currency.price_;
  currentPrice_ = currency.currentPrice_;
}

void Price::Currency::Add(uint64_t amount) {
  auto self = weak_from_this().lock();  // a listener may drop the last owner
  currentPrice_ += amount;
  OnChanged.Raise();
}

void Price::Currency::Set(uint64_t amount) {
  auto self = weak_from_this().lock();
  currentPrice_ = amount;
  OnChanged.Raise();
}

void Price::Currency::Reduce(uint64_t amount) {
  if (currentPrice_ == 0 && isInitialized_) return;
  auto self = weak_from_this().lock();
  // Overpaying stops at zero: with 5 left, paying 8 gives 0 and paying 3 leaves 2.
  currentPrice_ = currentPrice_ <= amount ? 0 : currentPrice_ - amount;
  // Raised before OnChanged, so change listeners run after whatever the full payment set off.
  if (currentPrice_ == 0 && isInitialized_) OnPayedOut.Raise();
  OnChanged.Raise();
}

// Raises OnPayedOut even if nothing was left, and does not raise OnChanged.
void Price::Currency::PayOut() {
  auto self = weak_from_this().lock();
  currentPrice_ = 0;
  OnPayedOut.Raise();
}

// ---------------------------------------------------------------- Price

std::shared_ptr<Price> Price::Create(const Price& otherPrice) {
  // Built first and initialized after, so that its listeners are held weakly.
  auto price = std::make_shared<Price>();
  price->InitializeFrom(otherPrice);
  return price;
}

Price::~Price() {
  // Entries are shared and can outlive this price, so it takes its listeners off them.
  for (const auto& c : currencies_) {
    c->OnChanged.RemoveAll(this, &Price::OnChangedCheck);
    c->OnPayedOut.RemoveAll(this, &Price::PayedOutCheck);
  }
}

void Price::InitializeFrom(const Price& price) {
  // Only pointers are copied, so the Initialize below also resets the remaining amounts seen
  // through the other price.
  currencies_ = price.currencies_;
  Initialize();
}

void Price::Initialize() {
  for (const auto& c : currencies_) {
    c->Initialize();
    c->OnChanged.Add(this, &Price::OnChangedCheck);
    c->OnPayedOut.Add(this, &Price::PayedOutCheck);
  }
}

bool Price::IsPayedOut() const {
  for (const auto& c : currencies_)
    if (!c->IsPayedOut()) return false;
  return true;
}

void Price::PayOut() {
  auto self = weak_from_this().lock();
  // A copy: a listener may rebuild this price's list while we go through it.
  std::vector<std::shared_ptr<Currency>> list = currencies_;
  for (const auto& c : list) c->PayOut();
}

void Price::OnChangedCheck() {
  auto self = weak_from_this().lock();  // the building may drop this price while we raise
  OnChanged.Raise();
}

void Price::PayedOutCheck() {
  auto self = weak_from_this().lock();
  // With Wood 4 and Stone 3, paying off Wood raises nothing here; paying off Stone then raises the
  // event.
  if (IsPayedOut()) OnPayedOut.Raise();
}

Price& operator+(Price& price, uint64_t value) {
  auto self = price.weak_from_this().lock();
  // Add raises events, and a listener may replace the price's list, so the loop runs over a copy.
  std::vector<std::shared_ptr<Price::Currency>> list = price.currencies_;
  for (const auto& c : list) c->Add(value);
  return price;
}

Price& operator*(Price& price, uint64_t value) {
  auto self = price.weak_from_this().lock();
  std::vector<std::shared_ptr<Price::Currency>> list = price.currencies_;
  // Scales what is left, not the configured amount: 4 and 6 times 2 become 8 and 12.
  for (const auto& c : list) c->Set(c->CurrentPrice() * value);
  return price;
}

}  // namespace haulhold
