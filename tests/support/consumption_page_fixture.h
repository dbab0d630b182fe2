#pragma once
// The consumption window embedded in a shown host page, on the checkout fixture
// database: the start of every test that drives the window.
#include <QWidget>
#include <memory>

#include "checkout_fixture.h"
#include "consumption/consumption_window.h"

class ConsumptionPageTest : public CheckoutTest {
protected:
    void SetUp() override
    {
        CheckoutTest::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(1000, 700);
        page = new TFrmHYXF(nullptr, host.get());
        host->show();
    }
    void TearDown() override
    {
        host.reset();
        CheckoutTest::TearDown();
    }

    std::unique_ptr<QWidget> host;
    TFrmHYXF* page = nullptr;
};
