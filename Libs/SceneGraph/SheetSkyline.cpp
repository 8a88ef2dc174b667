/*
 * Keeps one height per column of a sheet and places a rectangle by trying each start column for
 * the window with the lowest top. The rectangle rests on the highest column beneath it and raises
 * all its columns to one height.
 */
#include "SheetSkyline.hpp"

namespace zn::SceneGraph
{
    ArrayT<unsigned long> MakeFullSkyline()
    {
        ArrayT<unsigned long> Heights;
        Heights.PushBackEmptyExact(SheetSize);
        for (unsigned long x = 0; x < SheetSize; x++) Heights[x] = SheetSize;
        return Heights;
    }

    void ClearSkyline(ArrayT<unsigned long>& Heights)
    {
        for (unsigned long x = 0; x < Heights.Size(); x++) Heights[x] = 0;
    }

    bool PlaceInSkyline(ArrayT<unsigned long>& Heights, unsigned Width, unsigned Height,
                        unsigned long& PosS, unsigned long& PosT)
    {
        if (Width > SheetSize || Height > SheetSize || Heights.Size() != SheetSize) return false;

        // Nothing to place: every position fits at height 0, and the scan below would end on the
        // last one, leaving the heights as they are.
        if (Width == 0)
        {
            PosS = SheetSize;
            PosT = 0;
            return true;
        }

        unsigned long Best  = SheetSize;
        unsigned long BestX = 0;
        bool          Found = false;

        for (unsigned long x = 0; x + Width <= SheetSize; x++)
        {
            unsigned long Top = 0;
            unsigned long i   = 0;

            for (; i < Width; i++)
            {
                // A column at or above Best rules the window out; equality counts, so the leftmost
                // of equal tops stays. With heights beginning 5, 5, 2, 2 and width 2, x = 0 gives
                // Best 5, x = 1 breaks and x = 2 gives Best 2.
                if (Heights[x + i] >= Best) break;
                if (Heights[x + i] > Top) Top = Heights[x + i];
            }

            if (i == Width)
            {
                BestX = x;
                Best  = Top;
                Found = true;
            }
        }

        // Best is the lowest top there is, so if it leaves too little room, no other position
        // fits.
        if (!Found || Best + Height > SheetSize) return false;

        for (unsigned long i = 0; i < Width; i++) Heights[BestX + i] = Best + Height;
        PosS = BestX;
        PosT = Best;
        return true;
    }
}
