// The modulation matrix manager: the amount block follows the sum of the grid's cells.
#include "ModulationInstrumentTest.h"

#include "actions/modulation/ModMatrixManager.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::ModMatrixManager;
using testing::HasSubstr;

const std::string kBaseParams = "<multiple_params param=\"Amt0_0\" title=\"first-amount\"/>"
                                "<multiple_params param=\"RowSrc0\" title=\"first-gui-src\"/>"
                                "<multiple_params param=\"ColDest0\" title=\"first-gui-dest\"/>"
                                "<multiple_params param=\"Cell0_0\" title=\"first-gui-amount\"/>";

std::string Matrix(const std::string& inAttributes, const std::string& inParams = kBaseParams)
{
    return "<modmatrixmanager title=\"mx\" " + inAttributes + ">" + inParams + "</modmatrixmanager>";
}

// The grid has 3 rows (sources None, LFO1, LFO2, Env1, Env2) and 3 columns
// (destinations None, Cutoff, Reso, Pan); cell (r, c) is "Cellr_c".
class ModMatrixManagerTest : public ModulationInstrumentTest
{
protected:
    void BuildGrid()
    {
        ASSERT_TRUE(Build("", Matrix("nb-rows=\"3\" nb-cols=\"3\""))) << BuildError();
    }

    void RowPicks(int inRow, int inSource) { SetIndex("RowSrc" + std::to_string(inRow), inSource + 1, 5); }
    void RowPicksNothing(int inRow) { SetIndex("RowSrc" + std::to_string(inRow), 0, 5); }
    void ColumnPicks(int inColumn, int inDest) { SetIndex("ColDest" + std::to_string(inColumn), inDest + 1, 4); }
    void Cell(int inRow, int inColumn, float inValue)
    {
        SetFromHost("Cell" + std::to_string(inRow) + "_" + std::to_string(inColumn), inValue);
    }
    float Amount(int inSource, int inDest) const { return Value(Pair("Amt", inDest, inSource)); }
};

TEST_F(ModMatrixManagerTest, TheParameterListIsTheAmountBlockTheRowsTheColumnsAndTheCellsRowByRow)
{
    ASSERT_TRUE(Build("", Matrix("nb-rows=\"2\" nb-cols=\"3\""))) << BuildError();
    const auto& matrix = ActionAs<ModMatrixManager>("mx");
    ASSERT_EQ(matrix.GetEntryCount(), 12u);
    EXPECT_EQ(matrix.GetParamIdFromIdx(std::int32_t(0)), Id("Amt0_0"));
    EXPECT_EQ(matrix.GetParamIdFromIdx(std::int32_t(2)), Id("RowSrc1"));
    EXPECT_EQ(matrix.GetParamIdFromIdx(std::int32_t(5)), Id("ColDest2"));
    // The cell of row 1 and column 2 is the sixth.
    EXPECT_EQ(matrix.GetParamIdFromIdx(std::int32_t(11)), Id("Cell1_2"));
}

TEST_F(ModMatrixManagerTest, TheAmountIsTheClampedSumOfTheCellsOfTheRowsAndColumnsThatPickThePair)
{
    struct Case
    {
        std::vector<float> mCells; // column 0 of rows 0, 1, 2, all picking source 0
        float mExpected;
    };
    const Case cases[] = {
        {{0.75f, 0.75f}, 1.0f},
        {{0.25f, 0.75f}, 0.5f},
        {{0.6f, 0.6f}, 0.7f},
        {{1.0f, 1.0f, 1.0f}, 1.0f},
        {{0.0f, 0.25f}, 0.0f},
    };
    for (const Case& item : cases)
    {
        BuildGrid();
        ColumnPicks(0, 1);
        for (std::size_t row = 0; row < item.mCells.size(); ++row)
        {
            Cell(int(row), 0, item.mCells[row]);
            RowPicks(int(row), 0);
        }
        EXPECT_NEAR(Amount(0, 1), item.mExpected, 1e-5f) << testing::PrintToString(item.mCells);
        // Editing a cell afterwards recomputes the sum.
        Cell(0, 0, 0.5f);
        float rest = 0.0f;
        for (std::size_t row = 1; row < item.mCells.size(); ++row)
            rest += 2.0f * item.mCells[row] - 1.0f;
        EXPECT_NEAR(Amount(0, 1), std::clamp((rest + 1.0f) * 0.5f, 0.0f, 1.0f), 1e-5f);
        for (int row = 0; row < 3; ++row)
        {
            RowPicksNothing(row);
            Cell(row, 0, 0.5f);
        }
        ColumnPicks(0, -1);
    }
}

TEST_F(ModMatrixManagerTest, ARowLeavingASourceNoOtherRowUsesReturnsItsAmountsToNone)
{
    BuildGrid();
    ColumnPicks(0, 1);
    ColumnPicks(1, 2);
    Cell(0, 0, 0.9f);
    Cell(0, 1, 0.1f);
    RowPicks(0, 2);
    ASSERT_NEAR(Amount(2, 1), 0.9f, 1e-5f);
    ASSERT_NEAR(Amount(2, 2), 0.1f, 1e-5f);

    RowPicks(0, 3);
    EXPECT_FLOAT_EQ(Amount(2, 1), 0.5f);
    EXPECT_FLOAT_EQ(Amount(2, 2), 0.5f);
    EXPECT_NEAR(Amount(3, 1), 0.9f, 1e-5f);
    EXPECT_NEAR(Amount(3, 2), 0.1f, 1e-5f);

    // While another row still picks the source, its amounts follow that row alone.
    Cell(1, 0, 0.7f);
    RowPicks(1, 3);
    EXPECT_NEAR(Amount(3, 1), 1.0f, 1e-5f);
    RowPicks(0, 0);
    EXPECT_NEAR(Amount(3, 1), 0.7f, 1e-5f);
    EXPECT_FLOAT_EQ(Amount(3, 2), 0.5f);

    // Nothing picked: the source's amounts are reset and the row adds to nothing.
    RowPicksNothing(1);
    EXPECT_FLOAT_EQ(Amount(3, 1), 0.5f);
    EXPECT_NEAR(Amount(0, 1), 0.9f, 1e-5f);
}

TEST_F(ModMatrixManagerTest, AColumnLeavingADestinationReturnsItsAmountsToNone)
{
    BuildGrid();
    RowPicks(0, 1);
    RowPicks(1, 3);
    Cell(0, 2, 0.8f);
    Cell(1, 2, 0.3f);
    ColumnPicks(2, 0);
    ASSERT_NEAR(Amount(1, 0), 0.8f, 1e-5f);
    ASSERT_NEAR(Amount(3, 0), 0.3f, 1e-5f);

    ColumnPicks(2, 2);
    EXPECT_FLOAT_EQ(Amount(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(Amount(3, 0), 0.5f);
    EXPECT_NEAR(Amount(1, 2), 0.8f, 1e-5f);
    EXPECT_NEAR(Amount(3, 2), 0.3f, 1e-5f);
}

TEST_F(ModMatrixManagerTest, FaultsOfTheDescriptionEndTheBuildInTheirOrder)
{
    struct Case
    {
        std::string mElement;
        std::string mError;
    };
    const Case cases[] = {
        {Matrix("nb-cols=\"3\""), "ModMatrixManager must have nb-rows attribute"},
        {Matrix("nb-rows=\"3\"", ""), "ModMatrixManager must have nb-cols attribute"},
        {Matrix("nb-rows=\"3\" nb-cols=\"3\"", "<multiple_params param=\"Amt0_0\" title=\"first-amount\"/>"),
         "ModMatrixManager must have first-amount, first-gui-src, first-gui-dest and first-gui-amount parameters"},
        {Matrix("nb-rows=\"0\" nb-cols=\"3\""), "ModMatrixManager must have at least 1 row and 1 col"},
        {Matrix("nb-rows=\"3\" nb-cols=\"-2\""), "ModMatrixManager must have at least 1 row and 1 col"},
    };
    for (const Case& item : cases)
    {
        EXPECT_FALSE(Build("", item.mElement)) << item.mError;
        EXPECT_THAT(BuildError(), HasSubstr(item.mError));
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
