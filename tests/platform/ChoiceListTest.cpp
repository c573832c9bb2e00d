#include <gtest/gtest.h>

#include "platform/toolkit/ChoiceList.h"

namespace {

TEST(ChoiceList, ClickComesFromCodeAndFromTheUserAndTellsWhich)
{
    platform::toolkit::ChoiceList list(nullptr);
    list.addItems({"a", "b", "c"});
    std::vector<bool> clicks;
    QObject::connect(&list, &platform::toolkit::ChoiceList::Click, [&](bool byUser) { clicks.push_back(byUser); });
    list.SetListIndex(2);
    list.SetListIndex(2);
    emit list.activated(1);
    EXPECT_EQ(clicks, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(list.ListIndex(), 2);  // activated alone does not move the index; the user's pick does
}

}  // namespace
