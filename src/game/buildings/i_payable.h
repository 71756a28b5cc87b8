#pragma once
// What resources are paid into: the point paid items fly to and the live price they
// pay down. Buildings are the only ones.
#include <memory>

namespace engine {
class Transform;
}

namespace haulhold {

class Price;

class IPayable {
 public:
  virtual ~IPayable() = default;
  virtual engine::Transform* ItemsAbsorbPoint() const = 0;
  virtual std::shared_ptr<haulhold::Price> Price() const = 0;
};

}  // namespace haulhold
