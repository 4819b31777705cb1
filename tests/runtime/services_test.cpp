#include "platform/engine.h"

#include <gtest/gtest.h>

namespace ka {
namespace {

struct Greeter {
    virtual ~Greeter() = default;
    virtual int Id() const = 0;
};
struct FixedGreeter final : Greeter {
    explicit FixedGreeter(int id) : id(id) {}
    int Id() const override { return id; }
    int id;
};

TEST(ServicesTest, ScopedServicePutsBackWhatWasThereAndDiesWithItsEngine) {
    {
        Engine engine;
        EXPECT_EQ(Service<Greeter>(), nullptr);
        Services().Set<Greeter>(std::make_shared<FixedGreeter>(1));
        {
            ScopedService<Greeter> scoped(std::make_shared<FixedGreeter>(2));
            EXPECT_EQ(Service<Greeter>()->Id(), 2);
        }
        ASSERT_NE(Service<Greeter>(), nullptr);
        EXPECT_EQ(Service<Greeter>()->Id(), 1);
        Services().Set<Greeter>(nullptr);
        EXPECT_EQ(Service<Greeter>(), nullptr);
        Services().Set<Greeter>(std::make_shared<FixedGreeter>(3));
    }
    EXPECT_EQ(Service<Greeter>(), nullptr);
    Engine next;
    EXPECT_EQ(Service<Greeter>(), nullptr);
}

} // namespace
} // namespace ka
