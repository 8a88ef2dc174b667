RandomSeed 1 Size 5 SizeV 0.5
BarkTexName Plants/Showpiece/Bark
LeafTexName Plants/Showpiece/Leaf
LeafSize 0.35
Distance0 0.01 Distance1 0.02 DistanceV 0.005
DescribeBranchLevel 0 Length0 1 Radius0 0.04 Radius1 0.01 NrOfSegments 4 CrossSectionsResolution 8 StartAngle0 90
  AngleProfile_Segments ConstantAvg 0.5 RadiusProfile_Segments Linear 0 FirstChild 0.35 LastChild 1 NrOfChildren 9
DescribeBranchLevel 1 Length0 0.45 Length1 0.2 StartAngle0 55 StartAngle1 40 StartAngleV 10 Radius0 0.012 Radius1 0.006
  NrOfSegments 3 CrossSectionsResolution 5 AngleProfile_Segments ConstantAvg 0.52 FirstChild 0.2 LastChild 1 NrOfChildren 6
DescribeBranchLevel 2 Length0 0.12 Length1 0.08 StartAngle0 50 StartAngleV 15 Radius0 0.004 Radius1 0.003
  NrOfSegments 1 CrossSectionsResolution 3 AngleProfile_Segments ConstantAvg 0.5 FirstChild 0 LastChild 1 NrOfChildren 5
