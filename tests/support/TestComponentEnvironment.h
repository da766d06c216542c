#pragma once

#include "platform/ComponentRegistry.h"

#include <gtest/gtest.h>

// Registers a component type that only tests use, before the first test runs:
//   BANNERET_TEST_COMPONENT(Probe);
template <class T>
class TestComponentEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ComponentRegistry::Register<T>(); }
};

#define BANNERET_TEST_COMPONENT(Type)                                               \
    ::testing::Environment* const banneret_test_component_##Type [[maybe_unused]] = \
        ::testing::AddGlobalTestEnvironment(new TestComponentEnvironment<Type>)
