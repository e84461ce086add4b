#pragma once

#include "cataloguefixture.h"

#include "store/connection.h"

// A catalogue without discs, and a connection open on it: each output test adds the discs
// it writes out.
class EmptyCatalogueFixture : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        runRaw(QStringLiteral("DELETE FROM dvd"));
        m_connection.SetConnectionString(ConnectionStringFor(m_path));
        ASSERT_TRUE(m_connection.Open().isOk());
    }

    Connection m_connection;
};
