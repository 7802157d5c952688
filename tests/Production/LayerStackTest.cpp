// A stack grown in the room after its layers leaves every stack it was made from as it was, and
// two stacks grown from one each keep their own top layer.
#include "Production/LayerStack.h"

#include <gtest/gtest.h>

using namespace tessaroy;
using production::CompositedLayer;
using production::LayerStack;

namespace {

CompositedLayer layerCalled(const char* name)
{
    CompositedLayer layer;
    layer.name = QString::fromLatin1(name);
    return layer;
}

std::vector<QString> stackNames(const LayerStack& stack)
{
    std::vector<QString> listed;
    for (const CompositedLayer& layer : stack)
        listed.push_back(layer.name);
    return listed;
}

} // namespace

TEST(LayerStackTest, AStackGrownOnTopLeavesTheStacksItWasMadeFromAsTheyWere)
{
    const LayerStack empty;
    const LayerStack one = empty.with(layerCalled("A"));
    const LayerStack two = one.with(layerCalled("B"));
    // Both grown from `two`: the first takes the room after it, the second is a copy.
    const LayerStack left = two.with(layerCalled("left"));
    const LayerStack right = two.with(layerCalled("right"));
    const LayerStack longer = left.with(layerCalled("C"));

    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(stackNames(one), (std::vector<QString> {"A"}));
    EXPECT_EQ(stackNames(two), (std::vector<QString> {"A", "B"}));
    EXPECT_EQ(stackNames(left), (std::vector<QString> {"A", "B", "left"}));
    EXPECT_EQ(stackNames(right), (std::vector<QString> {"A", "B", "right"}));
    EXPECT_EQ(stackNames(longer), (std::vector<QString> {"A", "B", "left", "C"}));
    EXPECT_FALSE(two.sharesLayersWith(left)) << "another length is another stack";
    EXPECT_NE(left, right);
    EXPECT_EQ(LayerStack(left.copy()), left);
    EXPECT_EQ(right.at(2).name, QStringLiteral("right"));
    EXPECT_THROW((void)two.at(2), std::out_of_range);
}

TEST(LayerStackTest, AThousandAddsOnTopOfALongStackKeepEveryLayerInOrder)
{
    LayerStack stack(std::vector<CompositedLayer>(5000, layerCalled("old")));
    std::vector<LayerStack> kept;
    for (int add = 0; add < 3000; ++add) {
        kept.push_back(stack);
        stack = stack.with(layerCalled("new"));
    }
    ASSERT_EQ(stack.size(), 8000u);
    for (std::size_t at = 0; at < kept.size(); ++at) {
        ASSERT_EQ(kept[at].size(), 5000 + at);
        if (at > 0) {
            EXPECT_EQ(kept[at].back().name, QStringLiteral("new"));
        }
    }
    EXPECT_EQ(stack[4999].name, QStringLiteral("old"));
    EXPECT_EQ(stack[5000].name, QStringLiteral("new"));
}
