RandomSeed 77 Size 12.5 SizeV 1.5
BarkTexName Plants/Trees/AhornBark
Distance0 0.5 Distance1 1.5 DistanceV 0.25 DistanceProfile InvLinear 0
LeafTexName Plants/Birch/Leaf LeafSize 0.3
DescribeBranchLevel 0
  Length0 1 Length1 0.5 LengthV 0.1 LengthProfile LinearDroop 0
  StartAngle0 90 StartAngle1 45 StartAngleV 5 StartAngleProfile Round 0
  Radius0 0.2 Radius1 0.1 RadiusV 0.01 RadiusProfile InvLinearRamp 0
  NrOfSegments 4 CrossSectionsResolution 6
  AngleProfile_Segments ConstantAvg 0.75 RadiusProfile_Segments Linear 0
  FirstChild 0.2 LastChild 0.9 NrOfChildren 2.5
DescribeBranchLevel 1
  Length0 0.4 NrOfSegments 2 CrossSectionsResolution 4
