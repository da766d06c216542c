#pragma once

#include "platform/Component.h"
#include "platform/FieldTable.h"

// Marks its object as one page of the helpful tips (HelpfulTips shows one page at a time).
class Tip : public Component {
public:
    static constexpr const char* TYPE_NAME = "Tip";

    static void DescribeFields(FieldTable<Tip>& table);
};
