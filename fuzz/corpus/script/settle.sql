-- cena
update vazlab set nc=5400.00, kurz=1 where id=12;
update vazlab set poznamka='it''s; "a"' /* ; */ where id=13; # konec
/*!40101 SET NAMES cp1250 */;
select `a;b` from vazlab where spz="3J2;4417"
