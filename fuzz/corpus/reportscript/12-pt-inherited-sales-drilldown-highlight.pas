
begin

end.
{
**********Script from parent report**********

begin

end.
}